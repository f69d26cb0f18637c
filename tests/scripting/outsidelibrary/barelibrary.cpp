// An outside library that loads but has none of the exports the script
// functions call.
extern "C" __attribute__((visibility("default"))) int TvBareLibraryVersion()
{
    return 1;
}

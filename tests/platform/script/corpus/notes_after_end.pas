begin
  Abort;
end.
Notes: it's kept for the March run {and never read

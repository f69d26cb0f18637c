begin
  // a note
end.

begin
  with L do Clear;
end.

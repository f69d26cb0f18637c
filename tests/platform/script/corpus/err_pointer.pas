begin
  p := @x;
end.

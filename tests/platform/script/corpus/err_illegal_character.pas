begin
  x := $FF;
end.

begin
  y := ;
end.

begin
  for i = 1 to 3 do ;
end.

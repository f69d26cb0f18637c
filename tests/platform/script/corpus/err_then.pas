begin
  if a > 1 and b < 2 then c := 1;
end.

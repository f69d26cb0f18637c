begin
  x := 1;

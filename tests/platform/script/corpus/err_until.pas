begin
  repeat
    x := x + 1;

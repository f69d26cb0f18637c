begin
  try
    x := 1;

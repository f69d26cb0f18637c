const
  Limit 10;
begin end.

uses Loop1;
begin end.

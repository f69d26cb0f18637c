uses Loop2;
begin end.

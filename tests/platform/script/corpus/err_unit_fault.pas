uses BadUnit;
begin end.

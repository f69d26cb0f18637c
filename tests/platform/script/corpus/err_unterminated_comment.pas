{ header
begin end.

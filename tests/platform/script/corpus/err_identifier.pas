var 1x: Integer;
begin end.

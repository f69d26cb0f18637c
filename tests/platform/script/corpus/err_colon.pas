var
  Total Integer;
begin end.

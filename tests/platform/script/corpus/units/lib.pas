procedure X;
begin
end;

begin end.

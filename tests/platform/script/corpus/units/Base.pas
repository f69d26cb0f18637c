const Prefix = 'Base: ';

procedure Trace(Text: String);
begin
end;

begin
end.

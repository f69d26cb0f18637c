uses Base;

procedure LogLine(Text: String);
begin
  Trace(Prefix + Text);
end;

begin end.

var a: Integer;
procedure P(A: String);
var a: Integer;
begin end;
var A: String;
begin end.

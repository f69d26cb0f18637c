var
  a, b, c: Integer;
  s: String;
  L: TStringList;
  ok: Boolean;
begin
  a := 1 + 2 * 3;
  b := (1 + 2) * 3;
  c := -a * b div 2 mod 3;
  ok := (a > 1) and (b < 2) or not ok;
  ok := a + 1 >= b - 1;
  ok := a in [1, 2, 3];
  ok := [] = [];
  s := 'It''s ' + 'done';
  s := 'a'#13#10'b';
  s := #9;
  s := '';
  L.Strings[0] := L[1];
  L.Values['A'] := 'x';
  s := Q.FieldByName('NAME').AsString;
  L := nil;
  a := +a - -b;
  s := FloatToStr(12.5 * 1.5E-3 / 2.0e+2);
end.

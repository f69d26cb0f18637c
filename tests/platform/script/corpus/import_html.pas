var
  HTML: TStringlist;
begin
  HTML := TStringlist.Create;
  try
    HTML.Add('<html><body>');
    HTML.Add('<p>It''s ready</p></body></html>');
    WS_RESPONSE := HTML.Text;
  finally
    HTML.Free;
  end;
end.

var
  i, n: Integer;
  Q: TpFIBQuery;
begin
  ;
  n := 0;
  if n = 0 then
    if i > 1 then n := 1 else n := 2;
  if n = 1 then else n := 3;
  while n < 10 do n := n + 1;
  repeat
    n := n - 1;
  until n = 0;
  for i := 1 to 10 do n := n + i;
  for i := 10 downto 1 do
  begin
    n := n - i;
  end;
  Q := SQLToTpFIBQuery('select 1 from RDB$DATABASE');
  try
    while not Q.Eof do
      Q.Next;
  finally
    Q.Free;
  end;
  try
    ExecuteSQL('delete from SCRIPTLOG');
  except
    ShowMessage('Could not clear the log');
    raise;
  end;
  if n <> 0 then raise Exception.Create('n is ' + IntToStr(n));
  Abort;
  Abort();
end.

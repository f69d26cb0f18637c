{Version=1.5,OriginalName=Label Run}
begin
  ShowMessage('Labels printed');
end.

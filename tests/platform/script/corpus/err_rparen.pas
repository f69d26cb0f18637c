begin
  ShowMessage(Format('%d', [1]);
end.

begin
  if MessageDlg('Go on?', mtConfirmation, [mbYes, mbNo], 0) = mrYes then
    ShowMessage('Going on');
end.

{ an older copy of this script ended with END. on its own line }
VAR Count: INTEGER;
BEGIN
  COUNT := 1;
  If Count > 0 Then ShowMessage('one')
end.

uses 'lib.pas', Shared;
begin
  X;
  LogLine('started');
end.

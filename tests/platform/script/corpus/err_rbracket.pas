begin
  s := L.Values['A';
end.

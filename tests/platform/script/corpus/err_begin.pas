const N = 1;
if N > 0 then ;
end.

const
  Limit = 10;
  Title = 'Label Run';
var
  Total, Count: Integer;
  Names: TStringList;

function Join(List: TStringList; Delimiter: String = ','): String;
const
  Empty = '';
var
  i: Integer;

  procedure Append(const Part: String; var Into: String);
  begin
    if Into = Empty then Into := Part else Into := Into + Delimiter + Part;
  end;

begin
  Result := Empty;
  for i := 0 to List.Count - 1 do
    Append(List[i], Result);
end;

procedure Reset(var Value: Integer; Start: Integer = -1);
begin
  Value := Start;
end;

begin
  Names := TStringList.Create;
  Reset(Total);
  Reset(Count, 0);
  ShowMessage(Join(Names, ';'));
end.

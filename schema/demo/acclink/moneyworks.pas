{ The demonstration company's MoneyWorks link. Each posting run sends the
  sales invoice postings waiting to be sent, one JSON transaction each, to
  the ledger at the address of the link's settings (URLPATH), and marks
  every row with the ledger's answer: "Transaction Valid" or "Transaction
  Invalid" with the answer's message. A batch with a refused row is marked
  "Batch Failed" for the Failed Batches screen. The connection run only
  asks the ledger whether it is there.

  The ledger of the demonstration is "tarvane-acclinksim --http
  127.0.0.1:8099". }

var
  URL, Answer, Body, Message, Status, BatchText: String;
  Rows, Updates: TpFIBQuery;
  Reading, Writing: TpFIBTransaction;
  Refused: Integer;

{ A text as a JSON string; a line break in it becomes a space. }
function JSONString(Value: String): String;
begin
  Result := ReplaceText(ReplaceText(Value, '\', '\\'), '"', '\"');
  Result := ReplaceText(ReplaceText(Result, Chr(13), ' '), Chr(10), ' ');
  Result := '"' + Result + '"';
end;

function Field(Name: String): String;
begin
  Result := Rows.FieldByName(Name).AsString;
end;

begin
  Reading := TpFIBTransaction.Create(nil);
  Writing := TpFIBTransaction.Create(nil);
  Rows := TpFIBQuery.Create(nil);
  Updates := TpFIBQuery.Create(nil);
  try
    Reading.DefaultDatabase := TarvaneDB;
    Writing.DefaultDatabase := TarvaneDB;
    Rows.Database := TarvaneDB;
    Rows.Transaction := Reading;
    Updates.Database := TarvaneDB;
    Updates.Transaction := Writing;

    Reading.StartTransaction;
    Rows.SQL.Text := 'select URLPATH from GENERALLEDGERSETTINGS where ACCLINKOUTPUTSTYLE = ''MoneyWorks''';
    Rows.ExecQuery;
    if not Rows.Eof then
      URL := Trim(Field('URLPATH'));
    Rows.Close;
    Reading.Commit;
    if URL = '' then
      raise Exception.Create('The MoneyWorks settings give no address to post to');

    if POSTINGID = -1 then
    begin
      { The connection run: the ledger answers, or the run fails with why. }
      Answer := HttpGet(URL);
      if HTTP_RESPONSECODE <> 200 then
        raise Exception.Create('MoneyWorks at ' + URL + ' answered ' + Answer);
      Exit;
    end;

    BatchText := IntToStr(BATCHFILENUMBER);
    Refused := 0;
    Reading.StartTransaction;
    Rows.SQL.Text := 'select SYSUNIQUEID, INVOICENUMBER, INVOICECUSTOMER, ' +
      'cast(TRANSACTIONDATE as varchar(10)) as POSTINGDATE, ' +
      'cast(FINANCIALINCOME as varchar(20)) as INCOME, cast(FINANCIALTAX as varchar(20)) as TAX, ' +
      'DEBITCOSTCENTRECODE, CREDITCOSTCENTRECODE from FINANCIALSALESINVOICES ' +
      'where TRANSACTIONSTATUS = ''Ready to Send'' and (BATCHFILENO is null or BATCHFILENO = ' + BatchText + ') ' +
      'order by SYSUNIQUEID';
    Updates.SQL.Text := 'update FINANCIALSALESINVOICES set BATCHFILENO = :BATCH, TRANSACTIONSTATUS = :STATUS, ' +
      'TRANSACTIONMESSAGE = :MESSAGE where SYSUNIQUEID = :ID';
    Rows.ExecQuery;
    while not Rows.Eof do
    begin
      Body := '{"table":"FINANCIALSALESINVOICES","sysuniqueid":' + Field('SYSUNIQUEID') +
        ',"invoice":' + JSONString(Field('INVOICENUMBER')) +
        ',"customer":' + JSONString(Field('INVOICECUSTOMER')) +
        ',"date":' + JSONString(Field('POSTINGDATE')) +
        ',"income":' + Field('INCOME') + ',"tax":' + Field('TAX') +
        ',"debit":' + JSONString(Field('DEBITCOSTCENTRECODE')) +
        ',"credit":' + JSONString(Field('CREDITCOSTCENTRECODE')) + '}';
      Answer := HttpPost(URL, Body, 'application/json; charset=UTF-8');
      Message := ParseJSONAsString(Answer, 'message');
      if Trim(Message) = '' then
        Message := Answer;
      if HTTP_RESPONSECODE = 200 then
        Status := 'Transaction Valid'
      else
      begin
        Status := 'Transaction Invalid';
        Refused := Refused + 1;
      end;
      Writing.StartTransaction;
      Updates.ParamByName('BATCH').AsInteger := BATCHFILENUMBER;
      Updates.ParamByName('STATUS').AsString := Status;
      Updates.ParamByName('MESSAGE').AsString := Copy(Message, 1, 300);
      Updates.ParamByName('ID').AsString := Field('SYSUNIQUEID');
      Updates.ExecQuery;
      Writing.Commit;
      Rows.Next;
    end;
    Rows.Close;
    Reading.Commit;

    { The journal rows of the batch have gone with it. }
    ExecuteSQL('update JOURNALINVHEADER set TRANSACTIONSTATUS = ''Transaction Valid'' ' +
      'where BATCHFILENO = ' + BatchText + ' and TRANSACTIONSTATUS = ''Ready to Send''');
    ExecuteSQL('update JOURNALHEADER set TRANSACTIONSTATUS = ''Transaction Valid'' ' +
      'where BATCHFILENO = ' + BatchText + ' and TRANSACTIONSTATUS = ''Ready to Send''');
    if Refused > 0 then
      ExecuteSQL('update FINANCIALBATCHFILES set BATCHFILESTATUS = ''Batch Failed'' where BATCHFILENO = ' + BatchText)
    else
      ExecuteSQL('update FINANCIALBATCHFILES set BATCHFILESTATUS = ''Batch Succeeded'' where BATCHFILENO = ' + BatchText);
  finally
    Updates.Free;
    Rows.Free;
    Writing.Free;
    Reading.Free;
  end;
end.

var
  StdUnitPrice, CustUnitPrice, DiscountPercent, OrderUnitPrice, ExtendedNettPrice: Double;
  DiscountAmount, OrderUnitTax, ExtendedTax, ExtendedTotalPrice, SpecialPriceInclTaxValue: Double;
  SpecialPriceIncTax: Boolean;
begin
  GetSalesLinePrice(Date, 'Item Code', 'CASH', 'WIDGET', 'EACH', 2, 'GST',
    StdUnitPrice, CustUnitPrice, DiscountPercent, OrderUnitPrice, ExtendedNettPrice,
    DiscountAmount, OrderUnitTax, ExtendedTax, ExtendedTotalPrice, SpecialPriceIncTax,
    SpecialPriceInclTaxValue, True, 'Discount');
end.

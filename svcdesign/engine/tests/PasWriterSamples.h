// The sample models behind the golden files in fixtures/pas: each stands for
// one kind of document as the importer leaves it after post-processing.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "PasWriterModel.h"

namespace paswtest {

// rpc/encoded: a service with a port (WSDL factory), classes, arrays.
inline IPtr<TModelImporter> RpcEncodedSample() {
  // The model is built from nothing on each call. Writing can rename types inside a model, so two
  // fixtures must not share one.
  IPtr<TModelImporter> m(new TModelImporter());
  m->FileName = "http://example.com/stock/StockQuote.wsdl";
  m->OutFile = "StockQuote";
  IPtr<IWSDLType> str = m->XS("string"), dbl = m->XS("double"), dt = m->XS("dateTime"), i = m->XS("int");
  IPtr<IWSDLType> quote = m->Class("Quote", "urn:StockQuote");
  m->Member(quote, "symbol", str);
  m->Member(quote, "price", dbl);
  m->Member(quote, "time", dt);
  IPtr<IWSDLType> symbols = m->Array("ArrayOfString", str, 1, "urn:StockQuote");
  IPtr<IWSDLType> quotes = m->Array("ArrayOfQuote", quote, 1, "urn:StockQuote");
  // The GUID is a literal, so the model stays the same from run to run, which a comparison with a
  // stored fixture needs. The samples differ in the second group, 0001 to 0004.
  IPtr<IWSDLPortType> pt = m->PortType("StockQuotePortType", "{5A1B2C3D-0001-4E5F-8A9B-0C1D2E3F4A5B}", "urn:StockQuote");
  pt->SetBinding("StockQuoteBinding");
  pt->SetService("StockQuoteService");
  pt->SetPort("StockQuotePort");
  pt->SetURL("http://example.com/stock/soap");
  pt->SetStyle("rpc");
  pt->SetTransport("http://schemas.xmlsoap.org/soap/http");
  // One action stands for all three operations, hence false. DocLiteralSample passes true together
  // with a list that has an entry per operation.
  pt->SetSOAPAction("urn:StockQuote#GetQuote", false);
  auto op = m->Operation(pt, "GetQuote");
  m->Param(op, "symbol", pIn, str);
  m->Param(op, "return", pReturn, quote);
  op = m->Operation(pt, "GetQuotes");
  m->Param(op, "symbols", pIn, symbols);
  m->Param(op, "return", pReturn, quotes);
  op = m->Operation(pt, "GetHistory");
  m->Param(op, "symbol", pIn, str);
  m->Param(op, "days", pIn, i);
  // An out parameter beside a return value: the function result and the out argument have to be
  // kept apart, although both are double.
  m->Param(op, "low", pOut, dbl);
  m->Param(op, "return", pReturn, dbl);
  return m;
}

// document/literal, unwrapped: optional members, a distinct alias, a SOAP
// action per operation, a URL factory.
inline IPtr<TModelImporter> DocLiteralSample() {
  IPtr<TModelImporter> m(new TModelImporter());
  m->FileName = "weather.wsdl";
  m->OutFile = "weather";
  m->Options = TWSDLImporterOpts{woHasDocumentStyle, woHasOptionalElem};
  // The handles are made first because later calls take the type itself, not its name. A class
  // must therefore exist before the array or member that refers to it.
  IPtr<IWSDLType> str = m->XS("string"), i = m->XS("int"), dec = m->XS("decimal");
  IPtr<IWSDLType> city = m->Alias("CityName", str, "urn:Weather");
  IPtr<IWSDLType> amount = m->Alias("Amount", dec, "urn:Weather");
  IPtr<IWSDLType> day = m->Class("DayForecast", "urn:Weather");
  m->Member(day, "date", str);
  m->Member(day, "high", i);
  // The flag marks low and rain as optional, while date and high stay required, so one class shows
  // both kinds of member side by side.
  m->Member(day, "low", i, TPartFlag{pfOptional});
  m->Member(day, "rain", amount, TPartFlag{pfOptional});
  IPtr<IWSDLType> days = m->Array("ArrayOfDayForecast", day, 1, "urn:Weather");
  IPtr<IWSDLType> fc = m->Class("Forecast", "urn:Weather");
  m->Member(fc, "city", city);
  m->Member(fc, "days", days, TPartFlag{pfOptional});
  IPtr<IWSDLPortType> pt = m->PortType("WeatherSoap", "{5A1B2C3D-0002-4E5F-8A9B-0C1D2E3F4A5B}", "urn:Weather");
  // SetFlags receives the whole set, so the present flags are read and joined with the new ones.
  // Passing just the two new flags would drop whatever PortType had set.
  pt->SetFlags(pt->GetFlags() | pfDocumentStyle | pfLiteralUse);
  pt->SetURL("http://example.com/weather.asmx");
  pt->SetStyle("document");
  // Each action follows a bar, in the order in which the operations are added below: the first
  // belongs to GetForecast, the second to GetCities. Moving an operation means moving its entry
  // too.
  pt->SetSOAPAction("|urn:Weather/GetForecast|urn:Weather/GetCities", true);
  auto op = m->Operation(pt, "GetForecast");
  m->Param(op, "city", pIn, city);
  m->Param(op, "days", pIn, i);
  m->Param(op, "GetForecastResult", pReturn, fc);
  op = m->Operation(pt, "GetCities");
  m->Param(op, "GetCitiesResult", pReturn, m->Array("ArrayOfString", str, 1, "urn:Weather"));
  return m;
}

// SOAP headers and faults on a two-operation interface.
inline IPtr<TModelImporter> HeadersFaultsSample() {
  IPtr<TModelImporter> m(new TModelImporter());
  m->FileName = "orders.wsdl";
  m->OutFile = "Orders";
  IPtr<IWSDLType> str = m->XS("string"), i = m->XS("int"), b = m->XS("boolean");
  IPtr<IWSDLType> auth = m->Class("AuthHeader", "urn:Orders");
  // The flag is put on the type, and the Header calls below tie the type to operations. A header
  // class is thus described once and used by both operations.
  auth->SetTypeFlag(wfHeader);
  m->Member(auth, "user", str);
  m->Member(auth, "token", str);
  IPtr<IWSDLType> trace = m->Class("TraceHeader", "urn:Orders");
  trace->SetTypeFlag(wfHeader);
  m->Member(trace, "id", str);
  IPtr<IWSDLType> fault = m->Class("OrderFault", "urn:Orders");
  fault->SetTypeFlag(wfFault);
  m->Member(fault, "code", i);
  m->Member(fault, "reason", str);
  IPtr<IWSDLPortType> pt = m->PortType("OrderService", "{5A1B2C3D-0003-4E5F-8A9B-0C1D2E3F4A5B}", "urn:Orders");
  pt->SetService("Orders");
  pt->SetPort("OrderPort");
  pt->SetURL("http://example.com/orders");
  pt->SetSOAPAction("", false);
  auto op = m->Operation(pt, "PlaceOrder");
  m->Param(op, "item", pIn, str);
  m->Param(op, "quantity", pIn, i);
  m->Param(op, "return", pReturn, i);
  m->Header(op, "Auth", pIn, auth, true);
  m->Header(op, "Trace", pIn, trace, false);
  // The fault is attached to PlaceOrder alone, so CancelOrder covers an operation with headers but
  // no fault.
  m->Fault(op, fault);
  op = m->Operation(pt, "CancelOrder");
  m->Param(op, "id", pIn, i);
  m->Param(op, "return", pReturn, b);
  m->Header(op, "Auth", pIn, auth, true);
  // Trace goes in with PlaceOrder and comes out of CancelOrder, so the same header class is met in
  // both directions.
  m->Header(op, "Trace", pOut, trace, false);
  return m;
}

// Enumerations (short and long, a reserved value), nested arrays, a class
// with class-typed and class-array members and reserved member names.
inline IPtr<TModelImporter> ArraysEnumsSample() {
  IPtr<TModelImporter> m(new TModelImporter());
  m->FileName = "catalog.wsdl";
  m->OutFile = "Catalog";
  IPtr<IWSDLType> str = m->XS("string"), i = m->XS("int"), dbl = m->XS("double");
  // The last value is a reserved word of Pascal and cannot be written as a plain identifier.
  IPtr<IWSDLType> color = m->Enum("Color", {"red", "green", "blue", "begin"}, "urn:Catalog");
  // Eleven values, one more than the ten that still fit the one-line layout. Removing one would
  // lose the long form from this fixture.
  IPtr<IWSDLType> size = m->Enum("Size", {"XXS", "XS", "S", "M", "L", "XL", "XXL", "XXXL", "Kid", "Baby", "Custom"},
                                 "urn:Catalog");
  // The 2 is the number of dimensions: an array of arrays of double, where the other arrays here
  // have one.
  IPtr<IWSDLType> matrix = m->Array("Matrix", dbl, 2, "urn:Catalog");
  IPtr<IWSDLType> tag = m->Class("Tag", "urn:Catalog");
  m->Member(tag, "name", str);
  IPtr<IWSDLType> tags = m->Array("ArrayOfTag", tag, 1, "urn:Catalog");
  IPtr<IWSDLType> item = m->Class("Item", "urn:Catalog");
  m->Member(item, "id", i);
  m->Member(item, "type", str);
  m->Member(item, "color", color);
  m->Member(item, "size", size);
  m->Member(item, "weights", matrix);
  m->Member(item, "mainTag", tag);
  m->Member(item, "tags", tags);
  IPtr<IWSDLType> items = m->Array("ArrayOfItem", item, 1, "urn:Catalog");
  // A hyphen cannot stand in a Pascal identifier, so the interface cannot take this name as it is.
  IPtr<IWSDLPortType> pt = m->PortType("Catalog-Port", "{5A1B2C3D-0004-4E5F-8A9B-0C1D2E3F4A5B}", "urn:Catalog");
  auto op = m->Operation(pt, "FindItems");
  m->Param(op, "color", pIn, color);
  m->Param(op, "size", pIn, size);
  m->Param(op, "return", pReturn, items);
  // The name is a reserved word, and with no pReturn parameter the operation becomes a procedure
  // whose single argument goes both ways.
  op = m->Operation(pt, "end");
  m->Param(op, "item", pInOut, item);
  return m;
}

// A sample with its unit name and the options it is written with.
struct TSample {
  std::string Name;  // fixture file stem
  // A function rather than a finished model, so whoever uses the sample gets a fresh one.
  std::function<IPtr<TModelImporter>()> Make;
  // Pairs of an option and the value it is to have. An empty list names no option to change.
  std::vector<std::pair<WSDLGenFlags, bool>> Flags;
};

// HeadersFaults and Server share a builder, so what differs between their two fixtures comes from
// wfServer. A change to HeadersFaultsSample affects both.
inline std::vector<TSample> Samples() {
  return {
      {"RpcEncoded", RpcEncodedSample, {}},
      {"DocLiteral", DocLiteralSample, {}},
      {"HeadersFaults", HeadersFaultsSample, {}},
      {"ArraysEnums", ArraysEnumsSample, {{wfUseScopedEnumeration, false}}},
      {"Server", HeadersFaultsSample, {{wfServer, true}}},
  };
}

}  // namespace paswtest

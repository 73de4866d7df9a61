/*
 * Turns UDDI inquiry requests into XML below a SOAP body and fills result objects from the
 * answer's elements. Each Write starts with AddRequest and adds its attributes and children to the
 * element that returns. Each Read wraps its node in a TReader, takes the attributes, then hands
 * Children a table of rules whose handlers store text or read nested objects in the same way.
 * Missing required data and unknown elements are reported through the TConverterEvents passed down
 * the whole tree and do not stop the reading, so a result may be partly filled.
 */
#include "platform/soap/UDDIInquiry.h"

#include <string_view>

#include "platform/xml/XMLDoc.h"

namespace soap {

namespace {

// ------------------------------------------------------------------ writing

xml::TXMLNode& AddRequest(xml::TXMLNode& body, const TUDDIRequest& r) {
  // The element returned is where the caller's Write adds its own attributes and children.
  xml::TXMLNode* e = body.AddChild(r.OperationName(), UDDINamespace);
  e->SetAttribute("generic", r.generic);
  return *e;
}

void AddText(xml::TXMLNode& parent, std::string_view name, const std::string& text) {
  parent.AddChild(name, UDDINamespace)->AddText(text);
}

void AddQualifiers(xml::TXMLNode& parent, const std::vector<std::string>& qualifiers) {
  // Without qualifiers the container is left out altogether rather than sent empty.
  if (qualifiers.empty()) return;
  xml::TXMLNode* q = parent.AddChild("findQualifiers", UDDINamespace);
  for (const auto& s : qualifiers) AddText(*q, "findQualifier", s);
}

// ------------------------------------------------------------------ reading

// Walks the child elements of one result element: each handler takes the
// elements of its name, the rest are reported as unhandled.
class TReader {
public:
  // Node and events are held by reference, so a reader must not outlive them; here readers are
  // locals of one Read or handler. The class name serves only to label reports of missing members.
  TReader(xml::TXMLNode& node, const TConverterEvents& events, std::string className)
      : FNode(node), FEvents(events), FClass(std::move(className)) {}

  // An absent attribute gives an empty string, and a report if it is required. One that is present
  // but empty is not reported, so callers cannot tell the two apart by the value.
  std::string Attr(const char* name, bool required = false) {
    if (!FNode.HasAttribute(name)) {
      if (required) Missing(name);
      return {};
    }
    return FNode.GetAttribute(name);
  }
  bool BoolAttr(const char* name) {
    std::string v = rtl::Trim(FNode.GetAttribute(name));
    // "TRUE" and " 1 " count as true; other text, such as "yes", is false.
    return rtl::SameText(v, "true") || v == "1";
  }
  // The listener is optional, and reading goes on after the report.
  void Missing(const std::string& member) {
    if (FEvents.OnMemberDataNotReceived) FEvents.OnMemberDataNotReceived(FClass, member);
  }

  using THandler = std::function<void(xml::TXMLNode&)>;
  // Ties an element name to its handler. Required asks for a report when no such element occurs;
  // it does not limit how often one may occur.
  struct TRule {
    const char* Name;
    THandler Handler;
    bool Required = false;
  };
  // Goes through the child elements once in document order and gives each to the first rule with
  // its local name, so the prefix does not matter. A repeated element calls its handler again, and
  // the handler decides whether the first, the last or every one counts. For BusinessInfo, a
  // "name" child marks seen[0], an unknown "foo" goes to OnUnhandledNode, and without any "name"
  // the final loop reports "name" as missing.
  void Children(std::initializer_list<TRule> rules) {
    // Runs parallel to the rules by position; i below is the index of the rule being tried.
    std::vector<bool> seen(rules.size(), false);
    for (xml::TXMLNode* c = FNode.FirstChildElement(); c; c = c->NextSiblingElement()) {
      size_t i = 0;
      bool handled = false;
      // By reference, since a handler may keep state between calls, as FirstText does; a copy of
      // the rule would start afresh for each element.
      for (const auto& r : rules) {
        if (c->LocalNameView() == r.Name) {
          seen[i] = true;
          r.Handler(*c);
          handled = true;
          break;
        }
        ++i;
      }
      if (!handled && FEvents.OnUnhandledNode) FEvents.OnUnhandledNode(c->NodeName(), *c);
    }
    // Absence is certain only after all children have been seen, hence the second pass.
    size_t i = 0;
    for (const auto& r : rules) {
      if (r.Required && !seen[i]) Missing(r.Name);
      ++i;
    }
  }

private:
  xml::TXMLNode& FNode;
  const TConverterEvents& FEvents;
  std::string FClass;
};

std::string TextOf(xml::TXMLNode& n) { return rtl::Trim(n.Text()); }

// The first of several description elements wins.
TReader::THandler FirstText(std::string& target) {
  // The flag lives inside the handler, so each Read needs a new one from FirstText. An empty first
  // description still wins over a later one with text.
  return [&target, first = true](xml::TXMLNode& n) mutable {
    if (first) target = TextOf(n);
    first = false;
  };
}

// For items wrapped in a container element. Unknown children are reported as unhandled, and an
// empty container simply adds nothing. Items are appended without clearing the list, so a second
// container of the same name extends it.
template <class T>
void ReadList(xml::TXMLNode& container, const char* itemName, TOwnedList<T>& list, const TConverterEvents& events,
              const std::string& containerName) {
  TReader r(container, events, containerName);
  r.Children({{itemName, [&](xml::TXMLNode& n) {
                 auto item = std::make_unique<T>();
                 // The item is filled before it joins the list, so an exception while reading
                 // leaves no half-read entry behind.
                 item->Read(n, events);
                 list.push_back(std::move(item));
               }}});
}

// The counterpart of ReadList for items that stand directly below the result element, as in the
// detail answers. The handler keeps references to the list and the events, so it must be used
// while both exist.
template <class T>
TReader::THandler Items(TOwnedList<T>& list, const TConverterEvents& events) {
  return [&list, &events](xml::TXMLNode& n) {
    auto item = std::make_unique<T>();
    item->Read(n, events);
    list.push_back(std::move(item));
  };
}

// Shared by the list and detail results. None of the three is required, so an answer without them
// is read without a report.
void ReadListHeader(TReader& r, std::string& generic, std::string& op, bool& truncated) {
  generic = r.Attr("generic");
  op = r.Attr("operator");
  truncated = r.BoolAttr("truncated");
}

}  // namespace

void FindBusiness::Write(xml::TXMLNode& body) const {
  xml::TXMLNode& e = AddRequest(body, *this);
  // Zero or less means no limit was asked for, and the attribute is left out.
  if (maxRows > 0) e.SetAttribute("maxRows", std::to_string(maxRows));
  AddQualifiers(e, findQualifiers);
  // The search goes by discovery URLs or by name, not both: once there is a URL, name is ignored.
  // Without URLs the name element is written even when empty.
  if (!discoveryURLs.empty()) {
    xml::TXMLNode* d = e.AddChild("discoveryURLs", UDDINamespace);
    for (const auto& u : discoveryURLs) {
      xml::TXMLNode* x = d->AddChild("discoveryURL", UDDINamespace);
      x->SetAttribute("useType", "");
      x->AddText(u);
    }
  } else {
    AddText(e, "name", name);
  }
}

void FindService::Write(xml::TXMLNode& body) const {
  xml::TXMLNode& e = AddRequest(body, *this);
  // Optional: without a key the request does not name a business.
  if (!businessKey.empty()) e.SetAttribute("businessKey", businessKey);
  if (maxRows > 0) e.SetAttribute("maxRows", std::to_string(maxRows));
  AddQualifiers(e, findQualifiers);
  AddText(e, "name", name);
}

void TUDDIKeysRequest::Write(xml::TXMLNode& body) const {
  xml::TXMLNode& e = AddRequest(body, *this);
  // One element per key, in the given order and with duplicates kept; the request type supplies
  // the element name.
  for (const auto& k : keys) AddText(e, KeyName(), k);
}

void ServiceInfo::Read(xml::TXMLNode& node, const TConverterEvents& events) {
  TReader r(node, events, ClassName());
  serviceKey = r.Attr("serviceKey", true);
  businessKey = r.Attr("businessKey");
  // A repeated name overwrites the earlier one, unlike a description, where the first is kept.
  r.Children({{"name", [&](xml::TXMLNode& n) { name = TextOf(n); }, true}});
}

void BusinessInfo::Read(xml::TXMLNode& node, const TConverterEvents& events) {
  TReader r(node, events, ClassName());
  businessKey = r.Attr("businessKey", true);
  r.Children({{"name", [&](xml::TXMLNode& n) { name = TextOf(n); }, true},
              {"description", FirstText(description)},
              {"serviceInfos",
               [&](xml::TXMLNode& n) { ReadList(n, "serviceInfo", serviceInfos, events, "serviceInfos"); }}});
}

void BusinessList::Read(xml::TXMLNode& node, const TConverterEvents& events) {
  TReader r(node, events, ClassName());
  ReadListHeader(r, generic, operator_, truncated);
  // The container is required but its items are not: an empty businessInfos is a result without
  // matches, while a missing one is reported.
  r.Children({{"businessInfos",
               [&](xml::TXMLNode& n) { ReadList(n, "businessInfo", businessInfos, events, "businessInfos"); },
               true}});
}

void ServiceList::Read(xml::TXMLNode& node, const TConverterEvents& events) {
  TReader r(node, events, ClassName());
  ReadListHeader(r, generic, operator_, truncated);
  r.Children({{"serviceInfos",
               [&](xml::TXMLNode& n) { ReadList(n, "serviceInfo", serviceInfos, events, "serviceInfos"); }, true}});
}

void TModelInstanceInfo::Read(xml::TXMLNode& node, const TConverterEvents& events) {
  TReader r(node, events, ClassName());
  tModelKey = r.Attr("tModelKey", true);
  // The empty handler accepts instanceDetails and drops its content; without the rule it would be
  // reported as unhandled.
  r.Children({{"description", FirstText(description)}, {"instanceDetails", [](xml::TXMLNode&) {}}});
}

void BindingTemplate::Read(xml::TXMLNode& node, const TConverterEvents& events) {
  TReader r(node, events, ClassName());
  bindingKey = r.Attr("bindingKey", true);
  serviceKey = r.Attr("serviceKey");
  r.Children({{"description", FirstText(description)},
              {"accessPoint",
               [&](xml::TXMLNode& n) {
                 // Created only when the element occurs, so a null accessPoint on a fresh object
                 // means there was none. A second accessPoint replaces the first.
                 accessPoint = std::make_unique<AccessPoint>();
                 accessPoint->URLType = n.GetAttribute("URLType");
                 accessPoint->Text = TextOf(n);
               }},
              {"hostingRedirector", [&](xml::TXMLNode& n) { hostingRedirector = n.GetAttribute("bindingKey"); }},
              {"tModelInstanceDetails", [&](xml::TXMLNode& n) {
                 // Made before its items are read, so an empty element gives an empty list and an
                 // absent one leaves the pointer null. A repeated container replaces the list
                 // instead of extending it.
                 tModelInstanceDetails = std::make_unique<TOwnedList<TModelInstanceInfo>>();
                 ReadList(n, "tModelInstanceInfo", *tModelInstanceDetails, events, "tModelInstanceDetails");
               }}});
}

void BusinessService::Read(xml::TXMLNode& node, const TConverterEvents& events) {
  TReader r(node, events, ClassName());
  serviceKey = r.Attr("serviceKey", true);
  businessKey = r.Attr("businessKey");
  r.Children({{"name", [&](xml::TXMLNode& n) { name = TextOf(n); }, true},
              {"description", FirstText(description)},
              {"bindingTemplates",
               [&](xml::TXMLNode& n) {
                 // As with tModelInstanceDetails, callers must expect a null pointer when the
                 // service came without this element.
                 bindingTemplates = std::make_unique<TOwnedList<BindingTemplate>>();
                 ReadList(n, "bindingTemplate", *bindingTemplates, events, "bindingTemplates");
               }},
              {"categoryBag", [](xml::TXMLNode&) {}}});
}

void BusinessEntity::Read(xml::TXMLNode& node, const TConverterEvents& events) {
  TReader r(node, events, ClassName());
  businessKey = r.Attr("businessKey", true);
  operator_ = r.Attr("operator");
  authorizedName = r.Attr("authorizedName");
  r.Children({{"discoveryURLs",
               [&](xml::TXMLNode& n) {
                 // A reader of its own, so that unknown elements inside the container are noticed
                 // too and not just those directly below the entity.
                 TReader d(n, events, "discoveryURLs");
                 d.Children({{"discoveryURL", [&](xml::TXMLNode& u) { discoveryURLs.push_back(TextOf(u)); }}});
               }},
              {"name", [&](xml::TXMLNode& n) { name = TextOf(n); }, true},
              {"description", FirstText(description)},
              {"contacts", [](xml::TXMLNode&) {}},
              {"businessServices",
               [&](xml::TXMLNode& n) { ReadList(n, "businessService", businessServices, events, "businessServices"); }},
              {"identifierBag", [](xml::TXMLNode&) {}},
              {"categoryBag", [](xml::TXMLNode&) {}}});
}

void BusinessDetail::Read(xml::TXMLNode& node, const TConverterEvents& events) {
  TReader r(node, events, ClassName());
  ReadListHeader(r, generic, operator_, truncated);
  // Not marked as required, so an answer without entities gives an empty list and no report.
  r.Children({{"businessEntity", Items(businessEntity, events)}});
}

void ServiceDetail::Read(xml::TXMLNode& node, const TConverterEvents& events) {
  TReader r(node, events, ClassName());
  ReadListHeader(r, generic, operator_, truncated);
  r.Children({{"businessService", Items(businessService, events)}});
}

void BindingDetail::Read(xml::TXMLNode& node, const TConverterEvents& events) {
  TReader r(node, events, ClassName());
  ReadListHeader(r, generic, operator_, truncated);
  r.Children({{"bindingTemplate", Items(bindingTemplate, events)}});
}

void TModel::Read(xml::TXMLNode& node, const TConverterEvents& events) {
  TReader r(node, events, ClassName());
  tModelKey = r.Attr("tModelKey", true);
  operator_ = r.Attr("operator");
  authorizedName = r.Attr("authorizedName");
  r.Children({{"name", [&](xml::TXMLNode& n) { name = TextOf(n); }, true},
              {"description", FirstText(description)},
              {"overviewDoc",
               [&](xml::TXMLNode& n) {
                 // Must exist before the rules below are built, because FirstText binds a
                 // reference to its description at once.
                 overviewDoc = std::make_unique<OverviewDoc>();
                 TReader d(n, events, "overviewDoc");
                 d.Children({{"description", FirstText(overviewDoc->description)},
                             {"overviewURL", [&](xml::TXMLNode& u) { overviewDoc->overviewURL = TextOf(u); }}});
               }},
              {"identifierBag", [](xml::TXMLNode&) {}},
              {"categoryBag", [&](xml::TXMLNode& n) {
                 // Unlike the categoryBag of a service or business entity, which is skipped, this
                 // one is kept. It stays null when the element is absent.
                 categoryBag = std::make_unique<TOwnedList<KeyedReference>>();
                 TReader b(n, events, "categoryBag");
                 b.Children({{"keyedReference", [&](xml::TXMLNode& k) {
                                auto ref = std::make_unique<KeyedReference>();
                                // Read straight from the node, so a reference lacking one of these
                                // attributes is still added and nothing is reported as missing.
                                ref->tModelKey = k.GetAttribute("tModelKey");
                                ref->keyName = k.GetAttribute("keyName");
                                ref->keyValue = k.GetAttribute("keyValue");
                                categoryBag->push_back(std::move(ref));
                              }}});
               }}});
}

void TModelDetail::Read(xml::TXMLNode& node, const TConverterEvents& events) {
  TReader r(node, events, ClassName());
  ReadListHeader(r, generic, operator_, truncated);
  // The items are direct children, so Items is used; each TModel reports its own gaps under its
  // own class name.
  r.Children({{"tModel", Items(tModel, events)}});
}

}  // namespace soap

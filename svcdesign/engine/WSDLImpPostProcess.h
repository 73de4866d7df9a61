// The passes that reshape the model after every document has been read and
// before any writer sees it.  The importer runs them once, at the end of its
// import, in this order:
//
//   MungeTypes(Types, PortTypes, ImporterFlags);
//   MarkTypes(PortTypes);
//   SortTypes(Types, [&](auto& T) { return Importer->SkipType(T, false); },
//             [&](const std::string& W) { /* append W to the warning list */ });
//
// They read Global_WSDLGenFlags at the moment of use and never raise.
#pragma once
#include <functional>
#include <string>
#include "svcdesign/engine/WSDLImporterIntf.h"
#include "svcdesign/engine/WSDLModelIntf.h"

namespace svcdesign {

// Answers whether a type is left out of the declarations (the importer's
// SkipType without skipping undeclared types).
using TSkipTypeFunc = std::function<bool(const IPtr<IWSDLType>& Type)>;
// Receives one warning, already formatted.
using TAddWarningFunc = std::function<void(const std::string& Warning)>;

// True for a class with exactly one member, and that member unbounded.
bool IsPureCollection(const IPtr<IWSDLType>& Type);

// Pure collections become arrays (unless the options or the writer keep them
// classes), aliases of classes become classes (wfStrongClassAliases; fault
// aliases are flattened, header flags passed to the root), and unbounded
// members and parts get array types.
void MungeTypes(const IPtr<IWSDLTypes>& Types, const IPtr<IWSDLPortTypes>& PortTypes, TImporterFlags ImporterFlags);

// Marks every type reached from an operation's parts, headers or faults used.
void MarkTypes(const IPtr<IWSDLPortTypes>& PortTypes);

// Puts the type list in declaration order: unused types last, every type
// after its base and the non-class types its members use.  A dependency cycle
// is given up with the warning SUnableToSortType.  SkipType and AddWarning may
// be empty (nothing skipped, warnings dropped); they must not change the list.
void SortTypes(const IPtr<IWSDLTypes>& Types, const TSkipTypeFunc& SkipType, const TAddWarningFunc& AddWarning);

// The same sort done move by move on the list itself: the same order and
// warnings, but quadratic on large lists.  SortTypes falls back to it for a
// list that holds one type twice.
void SortTypesStepwise(const IPtr<IWSDLTypes>& Types, const TSkipTypeFunc& SkipType,
                       const TAddWarningFunc& AddWarning);

}  // namespace svcdesign

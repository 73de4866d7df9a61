// Symbol browsing and code insight over the managed compiler library, also
// exported for the host: texts go to the library as UTF-8 and come back
// decoded; each symbol lookup first calls the host's CheckCompilerActive
// hook when it is set; a code-insight compile raises the host's
// CompilerKibbitzing flag while it runs. Symbol handles pass through
// unchanged. Nothing here raises of its own; a missing text is "".
#pragma once
#include <string>
#include <vector>
#include "platform/dotnet/ManagedCompiler.h"

namespace ovmanaged {

using dotnet::TSymbol;

// Called per line with the caller's data; its result goes back to the library.
using TLineProc = int (*)(void* data, const std::string& line);

// One enumeration at a time: the caller holds the compiler lock.
int CompilerGetSrcLines(const dotnet::TSourcePos& position, TLineProc proc, void* data);
void CompGetSymbolText(TSymbol symbol, std::string& text, uint16_t flags);
void CompGetSymbolDocumentation(TSymbol symbol, std::string& text);
std::string CompGetSymbolPath(TSymbol symbol);

TSymbol FindSymbol(const std::string& name, TSymbol symbol, uint16_t flags);
int FindSymbolAt(const std::string& name, const dotnet::TSourcePos& position);
TSymbol CompilerGetUnit(const dotnet::TCompOptions& options, const std::string& unitName);
void GetSymbolText(TSymbol symbol, std::string& text, uint16_t flags);
int GetTypeCode(TSymbol symbol);
int GetObjectType(TSymbol symbol, uint16_t flags);
TSymbol GetResultType(TSymbol symbol);
TSymbol GetTypeSymbol(TSymbol symbol);
// `table` holds dotnet::ImplementedInterfacesSize handles.
int GetImplementedInterfaces(TSymbol symbol, TSymbol* table);
TSymbol GetAncestor(TSymbol symbol);

void CompilerKibitz(const dotnet::TCompOptions& options, const std::vector<dotnet::TUnitFileName>& units,
                    const std::string& source, int line, int column, int flag, dotnet::TKibitzResult& result);

void DotNetComDebugInit();
void DotNetComDebugDone();

}  // namespace ovmanaged

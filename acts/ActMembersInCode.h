#pragma once
// Registers the checks, builders and departures written in code: the members whose rules the
// template cannot express, and the engine's shared predicates.

namespace acts {
class Registry;
void RegisterMembersInCode(Registry& r);
// One registration routine per group of members.
void RegisterActs2017_2018(Registry& r);
void RegisterActs2020_2022(Registry& r);
void RegisterPkm43_30012021(Registry& r);
void RegisterActs1995_2004(Registry& r);
void RegisterActs2006_2014(Registry& r);
void RegisterActsOwnLists(Registry& r);
void RegisterActPredicatesOwnRules(Registry& r);
void RegisterActs2022_2025A(Registry& r);
void RegisterActs2025B(Registry& r);
void RegisterTableActs1995_2016(Registry& r);
void RegisterEngineServices(Registry& r);
} // namespace acts

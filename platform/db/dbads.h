// The ADS-level database functions: entity names (ads_name), DXF-list views of entities and
// symbol records (acdbEntGet...), the entity chain and wildcard matching. Lists are resbuf chains
// the caller releases with acutRelRb. Functions answer RTNORM or RTERROR (RTREJ for a refused list).
#pragma once

#include "db/dbdatabase.h"
#include "ed/resbuf.h"

TVX_PLATFORM_API Acad::ErrorStatus acdbGetAdsName(ads_name& objName, AcDbObjectId objId);
TVX_PLATFORM_API Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName);

// DXF view of an entity: -1 name, 0 type, 330 owner, 5 handle, the subclass groups; acdbEntGetX adds
// the extended data of the applications listed (1001 names, "*" for all) after a -3 group.
TVX_PLATFORM_API resbuf* acdbEntGet(const ads_name ent);
TVX_PLATFORM_API resbuf* acdbEntGetX(const ads_name ent, const resbuf* apps);
// Rewrites the entity of the list's -1 group from the list (groups not in the list keep their
// values; a -3 group replaces the extended data of the applications it names).
TVX_PLATFORM_API int acdbEntMod(const resbuf* ent);
// Makes an entity from a list (0 type first) in the current space with the current settings for
// the groups left out. A BLOCK list opens a block definition that the following lists fill and an
// ENDBLK list closes (an anonymous "*U" name is numbered by the database; tvxEntMakeBlockName tells it).
TVX_PLATFORM_API int acdbEntMake(const resbuf* ent);
TVX_PLATFORM_API int acdbEntMakeX(const resbuf* entm, ads_name result);
TVX_PLATFORM_API const ACHAR* tvxEntMakeBlockName();
// Erases the entity, or restores it when it is erased.
TVX_PLATFORM_API int acdbEntDel(const ads_name ent);
TVX_PLATFORM_API int acdbEntUpd(const ads_name ent);
// The last main entity of the drawing.
TVX_PLATFORM_API int acdbEntLast(ads_name result);
// The entity after ent in creation order (the first one for a null ent), walking through the
// vertices and attributes of complex entities and their SEQEND.
TVX_PLATFORM_API int acdbEntNext(const ads_name ent, ads_name result);
TVX_PLATFORM_API int acdbHandEnt(const ACHAR* handle, ads_name entres);
// Symbol tables by name: "LAYER", "LTYPE", "STYLE", "BLOCK", "APPID", "DIMSTYLE", "UCS", "VIEW", "VPORT".
TVX_PLATFORM_API resbuf* acdbTblSearch(const ACHAR* tblname, const ACHAR* sym, int setnext);
TVX_PLATFORM_API resbuf* acdbTblNext(const ACHAR* tblname, int rewind);
TVX_PLATFORM_API int acdbTblObjName(const ACHAR* tblname, const ACHAR* sym, ads_name result);
// Wildcard match (case-sensitive): RTNORM when it matches, RTERROR when not.
TVX_PLATFORM_API int acutWcMatch(const ACHAR* string, const ACHAR* pattern);

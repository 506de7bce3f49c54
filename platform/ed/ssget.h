// Selection sets. A set is an ads_name (set number, 0); members are entity names in the order they
// were selected, each with how it was selected (for acedSSNameX).
#pragma once

#include "ed/resbuf.h"

// Modes: null or "" (interactive "Select objects" prompts: picks, W, C, L, P, ALL, R, A, Enter),
// ":S" (one selection round), "X" (whole drawing), "L" (last entity), "P" (previous set), "I"
// (pick-first set), "W"/"C" (corners pt1, pt2), "WP"/"CP"/"F" (pt1: a resbuf list of points), ":E"
// (everything under the pick box at pt1), and a point alone (pick at pt1). "_" before a mode is
// accepted. ":N" combines with the others: acedSSNameX then adds, after a pick's point descriptor,
// the entity hit inside a block reference or dimension and its containers below the member
// (innermost first). The filter list (DXF groups, -4 logic, wildcards) applies to every mode.
// RTNORM with a new set; RTERROR when nothing was selected (ERRNO stays), RTCAN when cancelled.
TVX_PLATFORM_API int acedSSGet(const ACHAR* str, const void* pt1, const void* pt2, const resbuf* filter,
                               ads_name ss);
TVX_PLATFORM_API int acedSSFree(const ads_name ss);
TVX_PLATFORM_API int acedSSLength(const ads_name ss, Adesk::Int32* len);
inline int acedSSLength(const ads_name ss, long* len) {
  Adesk::Int32 n = 0;
  int rc = acedSSLength(ss, &n);
  if (len) *len = n;
  return rc;
}
TVX_PLATFORM_API int acedSSName(const ads_name ss, Adesk::Int32 i, ads_name entres);
// A new set holding ename (null sname), or ename added to sname (result = sname).
TVX_PLATFORM_API int acedSSAdd(const ads_name ename, const ads_name sname, ads_name result);
TVX_PLATFORM_API int acedSSDel(const ads_name ename, const ads_name ss);
TVX_PLATFORM_API int acedSSMemb(const ads_name ename, const ads_name ss);
// The pick-first set (null clears it).
TVX_PLATFORM_API int acedSSSetFirst(const ads_name pset, const ads_name unused);
TVX_PLATFORM_API int acedSSGetFirst(resbuf** gset, resbuf** pset);
// Selection-method records of member i (-1: all): (method entity marker [point descriptor]).
TVX_PLATFORM_API int acedSSNameX(resbuf** rbpp, const ads_name ss, int i);

// ---- platform side ----
// Whether the entity's DXF view passes the filter list.
TVX_PLATFORM_API bool tvx_ss_filter_match(const ads_name ent, const resbuf* filter);
// The number of selection sets alive (the host limits it; tests check for leaks).
TVX_PLATFORM_API int tvx_ss_count();

// Picks one entity: RTNORM with the entity and the pick point; a miss gives RTERROR with ERRNO 7
// (the host returns, it does not ask again), Enter RTERROR with ERRNO 52 (also with RSG_NONULL),
// Esc RTCAN. A typed point picks at that point; a keyword of acedInitGet gives RTKWORD (read it
// with acedGetInput), as do acedNEntSel and acedNEntSelP when they ask.
TVX_PLATFORM_API int acedEntSel(const ACHAR* prompt, ads_name entres, ads_point ptres);
// A nested pick (pickflag true: at *ptres without asking): the innermost entity under the pick box,
// walking block references (recursively) and dimension blocks; attributes are picked as
// themselves. xformres is the model-to-world matrix of the nesting (m[i][3] the translation);
// refstkres the containers, innermost first, as RTENAME items (null for a top-level entity).
// acedNEntSel gives the matrix as 4 rows of 3: the block's axes in the world, then the translation.
TVX_PLATFORM_API int acedNEntSelP(const ACHAR* prompt, ads_name entres, ads_point ptres, int pickflag,
                                  ads_matrix xformres, resbuf** refstkres);
TVX_PLATFORM_API int acedNEntSel(const ACHAR* prompt, ads_name entres, ads_point ptres, ads_point xformres[4],
                                 resbuf** refstkres);

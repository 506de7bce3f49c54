// Selection filters: input-context reactors of a document that see, during an interactive
// selection, the objects each pick is about to add and those each remove pick is about to take out,
// and may keep some of them out. Also the document's "allow duplicate selection" switch, under
// which a remove pick reaches the remove filters even for objects held more than once.
//
// The selection prompt calls tvx_ssget_run_add_filters / tvx_ssget_run_remove_filters for every
// pick; a filter's service requests are applied after all filters of the document have run.
#pragma once

#include <vector>

#include "db/db.h"
#include "ed/docs.h"
#include "ed/inputpoint.h"

using AcDbFullSubentPathArray = AcArray<AcDbFullSubentPath>;

// What a filter may do with the objects being added.
class TVX_PLATFORM_API AcEdSelectionSetService {
 public:
  virtual ~AcEdSelectionSetService() = default;
  // Keeps the entry at `index` of the objects being added out of the selection.
  virtual Acad::ErrorStatus remove(int index) = 0;
  // Keeps one sub-entity of the entry out; the stand-in selects no sub-entities, so it keeps the
  // whole entry out, as for remove(entityIndex).
  virtual Acad::ErrorStatus removeSubentity(int entityIndex, int subentityIndex) = 0;
};

class TVX_PLATFORM_API AcEdSSGetFilter : public AcEdInputContextReactor {
 public:
  using AcEdInputContextReactor::endSSGet;
  // selectionSet: the objects selected so far; subSelectionSet: the objects this pick adds.
  virtual void ssgetAddFilter(int ssgetFlags, AcEdSelectionSetService& service,
                              const AcDbObjectIdArray& selectionSet,
                              const AcDbObjectIdArray& subSelectionSet) {}
  // selectionSet: the objects selected so far; subSelectionSet: the objects this remove pick takes
  // out; removeIndexes: the indices of selectionSet that will leave it (the filter may rewrite them).
  virtual void ssgetRemoveFilter(int ssgetFlags, AcEdSelectionSetService& service,
                                 const AcDbObjectIdArray& selectionSet,
                                 const AcDbObjectIdArray& subSelectionSet, AcDbIntArray& removeIndexes,
                                 AcArray<AcDbFullSubentPathArray>& removeSubentPaths) {}
  // At the end of every selection (interactive or by mode): selectionSet is the finished selection;
  // the filter may keep entries of it out through the service.
  virtual void endSSGet(Acad::PromptStatus returnStatus, int ssgetFlags, AcEdSelectionSetService& service,
                        const AcDbObjectIdArray& selectionSet) {}
};

// A filter joins a document once (a second add is eDuplicateKey); removing one that is not there
// is eKeyNotFound.
TVX_PLATFORM_API Acad::ErrorStatus addSSgetFilterInputContextReactor(AcApDocument* doc,
                                                                     AcEdSSGetFilter* filter);
TVX_PLATFORM_API Acad::ErrorStatus removeSSgetFilterInputContextReactor(AcApDocument* doc,
                                                                        AcEdSSGetFilter* filter);
TVX_PLATFORM_API Acad::ErrorStatus setAllowDuplicateSelection(AcApDocument* doc, bool allow);
TVX_PLATFORM_API bool isAllowDuplicateSelection(AcApDocument* doc);

// ---- platform side ----
TVX_PLATFORM_API std::vector<AcEdSSGetFilter*> tvx_ssget_filters(AcApDocument* doc);
// Runs the document's add filters in the order they joined; the entries of `adding` to keep out,
// ascending and distinct.
TVX_PLATFORM_API std::vector<int> tvx_ssget_run_add_filters(AcApDocument* doc, int flags,
                                                            const AcDbObjectIdArray& selected,
                                                            const AcDbObjectIdArray& adding);
// Runs the document's end notifications over the finished selection; the entries to keep out,
// ascending and distinct.
TVX_PLATFORM_API std::vector<int> tvx_ssget_run_end_filters(AcApDocument* doc, Acad::PromptStatus status,
                                                            int flags, const AcDbObjectIdArray& selected);
// Runs the document's remove filters over `removeIndexes` (on entry: the indices of `selected` the
// pick takes out); on return the indices that leave the selection.
TVX_PLATFORM_API void tvx_ssget_run_remove_filters(AcApDocument* doc, int flags,
                                                   const AcDbObjectIdArray& selected,
                                                   const AcDbObjectIdArray& removing,
                                                   AcDbIntArray& removeIndexes);

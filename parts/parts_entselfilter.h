// The module's selection filter: while a balloon or parts-list command selects, it keeps only
// references of one block (block mode) or only balloons other than one (balloon mode). Both the
// objects a pick adds and the finished selection are tested.
#pragma once

#include "host.h"

class CEntSelFilter : public AcEdSSGetFilter {
 public:
  // With a document, registers itself on it.
  explicit CEntSelFilter(AcApDocument* doc = nullptr);
  ~CEntSelFilter() override;
  CEntSelFilter(const CEntSelFilter&) = delete;
  CEntSelFilter& operator=(const CEntSelFilter&) = delete;

  void ssgetAddFilter(int ssgetFlags, AcEdSelectionSetService& service, const AcDbObjectIdArray& selectionSet,
                      const AcDbObjectIdArray& subSelectionSet) override;
  void endSSGet(Acad::PromptStatus returnStatus, int ssgetFlags, AcEdSelectionSetService& service,
                const AcDbObjectIdArray& selectionSet) override;
  // Registers on the current document (after detaching).
  virtual void Attach();
  virtual void Detach();

  void SetBlockMode(AcDbObjectId block);
  void SetBalloonMode(AcDbObjectId keepOut);
  // False when the object is to be kept out of the selection.
  bool Accepts(AcDbObjectId id) const;

 private:
  void Filter(AcEdSelectionSetService& service, const AcDbObjectIdArray& ids) const;

  AcApDocument* m_pDoc = nullptr;
  std::vector<AcRxClass*> m_classes;
  AcDbObjectId m_excluded;
  bool m_bBlockMode = false;
  AcDbObjectId m_blockId;
  bool m_bBalloonMode = false;
  AcDbObjectId m_keepOut;
};

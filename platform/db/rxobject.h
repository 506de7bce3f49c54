// Run-time classes: every database class has an AcRxClass named as the host names it ("AcDbLine"),
// with its parent and its DXF name. Modules register their own classes (rxInit) and delete them at
// unload; a class registered twice under one name with another parent is refused with
// "Class mismatch".
#pragma once

#include "db/acadstrc.h"

class AcRxClass;
struct TvxDxfSubclass;

class TVX_PLATFORM_API AcRxObject {
 public:
  virtual ~AcRxObject() = default;
  static AcRxClass* desc();
  static AcRxObject* cast(const AcRxObject* p) { return const_cast<AcRxObject*>(p); }
  virtual AcRxClass* isA() const;
  bool isKindOf(const AcRxClass* cls) const;
  virtual AcRxObject* clone() const { return nullptr; }
  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other) { return Acad::eNotApplicable; }
  virtual bool isEqualTo(const AcRxObject* other) const { return this == other; }
};

using AcRxPseudoConstructor = AcRxObject* (*)();

class TVX_PLATFORM_API AcRxClass : public AcRxObject {
 public:
  AcRxClass(const ACHAR* name, AcRxClass* parent, AcRxPseudoConstructor ctor, const ACHAR* dxfName,
            const ACHAR* appName, const TvxDxfSubclass* (*fields)() = nullptr);
  static AcRxClass* desc();
  AcRxClass* isA() const override { return desc(); }

  const ACHAR* name() const { return m_name.c_str(); }
  const ACHAR* dxfName() const { return m_dxfName.c_str(); }
  const ACHAR* appName() const { return m_appName.c_str(); }
  AcRxClass* myParent() const { return m_parent; }
  bool isDerivedFrom(const AcRxClass* other) const;
  AcRxObject* create() const { return m_ctor ? m_ctor() : nullptr; }
  bool tvxCanCreate() const { return m_ctor != nullptr; }
  // The class's own DXF fields (its subclass marker and group codes); null for none.
  const TvxDxfSubclass* dxfFields() const { return m_fields ? m_fields() : nullptr; }

 private:
  std::wstring m_name;
  std::wstring m_dxfName;
  std::wstring m_appName;
  AcRxClass* m_parent;
  AcRxPseudoConstructor m_ctor;
  const TvxDxfSubclass* (*m_fields)();
};

// Finds a registered class by name (exact case); null when there is none.
TVX_PLATFORM_API AcRxClass* acrxFindAcRxClass(const ACHAR* name);
// Finds a class by its DXF name ("LINE"); null when there is none.
TVX_PLATFORM_API AcRxClass* tvxFindClassByDxfName(const ACHAR* dxfName);
// Registers a class. A second registration of a name with the same parent gives the existing class;
// with another parent it prints "Class mismatch" and gives null.
TVX_PLATFORM_API AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName,
                                         int proxyFlags = 0, AcRxPseudoConstructor ctor = nullptr,
                                         const ACHAR* dxfName = nullptr, const ACHAR* appName = nullptr);
// Removes a class from the registry (its object stays valid for pointers still held).
TVX_PLATFORM_API void deleteAcRxClass(AcRxClass* cls);
inline void acrxBuildClassHierarchy() {}

// Declarations for a class of a module, as the host's macros spell them.
#define ACRX_DECLARE_MEMBERS(CLASS)                                                                     \
  static AcRxClass* desc();                                                                             \
  AcRxClass* isA() const override;                                                                      \
  static CLASS* cast(const AcRxObject* p) {                                                             \
    return p && p->isKindOf(CLASS::desc()) ? static_cast<CLASS*>(const_cast<AcRxObject*>(p)) : nullptr; \
  }                                                                                                     \
  static AcRxClass* gpDesc;                                                                             \
  static void rxInit()

#define TVX_RX_DEFINE_MEMBERS_(CLASS, PARENT, CTOR, DXFNAME, APPNAME)          \
  AcRxClass* CLASS::gpDesc = nullptr;                                          \
  AcRxClass* CLASS::desc() {                                                   \
    if (!gpDesc) rxInit();                                                     \
    return gpDesc;                                                             \
  }                                                                            \
  AcRxClass* CLASS::isA() const {                                              \
    return CLASS::desc();                                                      \
  }                                                                            \
  void CLASS::rxInit() {                                                       \
    if (gpDesc) return;                                                        \
    PARENT::desc();                                                            \
    gpDesc = newAcRxClass(L## #CLASS, L## #PARENT, 0, CTOR, DXFNAME, APPNAME); \
  }

#define ACRX_NO_CONS_DEFINE_MEMBERS(CLASS, PARENT) \
  TVX_RX_DEFINE_MEMBERS_(CLASS, PARENT, nullptr, nullptr, nullptr)
#define ACRX_CONS_DEFINE_MEMBERS(CLASS, PARENT, VERNO) \
  TVX_RX_DEFINE_MEMBERS_(                              \
      CLASS, PARENT, []() -> AcRxObject* { return new CLASS(); }, nullptr, nullptr)
#define ACRX_DXF_DEFINE_MEMBERS(CLASS, PARENT, DWGVER, MAINTVER, PROXY, DXFNAME, APP) \
  TVX_RX_DEFINE_MEMBERS_(                                                             \
      CLASS, PARENT, []() -> AcRxObject* { return new CLASS(); }, L## #DXFNAME, L## #APP)

// The platform's own classes: desc() built on first use, with the class's DXF field table.
#define TVX_DB_DECLARE_MEMBERS(CLASS)                                                                   \
  static AcRxClass* desc();                                                                             \
  AcRxClass* isA() const override;                                                                      \
  static CLASS* cast(const AcRxObject* p) {                                                             \
    return p && p->isKindOf(CLASS::desc()) ? static_cast<CLASS*>(const_cast<AcRxObject*>(p)) : nullptr; \
  }                                                                                                     \
  static const TvxDxfSubclass* tvxDxfFields()

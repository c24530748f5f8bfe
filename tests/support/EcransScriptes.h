// A scripted screen interface of the shell for the tests: each answer the test sets is used,
// the others come from the next implementation (when given) or the defaults. Installed while
// it lives.
#pragma once

#include "EcnMenus.h"
#include "EcnOnglets.h"

#include <functional>

// Lets a test replace single operations of the shell's screen interface by filling in callbacks,
// and stand in for a screen zone in the same way. The shell is given the inner relay, not this
// object; on each call the relay looks for a callback here, then turns to the next implementation,
// then to the base class. Callbacks are looked up at call time, so a test may set, change or clear
// them after construction. The zone class has no such fallback: an operation without a callback
// does nothing.
class EcransScriptes {
 public:
  EcransScriptes() : EcransScriptes(nullptr) {}
  // Relais receives this object before construction has ended, which is sound because it only
  // stores the reference. It is registered by address, so this object must stay in place while
  // installed.
  explicit EcransScriptes(TInterfaceEcrans* Suivant) : Relais(*this, Suivant) {
    FixerInterfaceEcrans(&Relais);
  }
  // Passes nullptr rather than Suivant: an interface that was installed earlier has to be
  // installed again by whoever still needs it.
  ~EcransScriptes() { FixerInterfaceEcrans(nullptr); }
  // A copy would hold a relay of its own that is not the registered one, and its destruction would
  // uninstall the first.
  EcransScriptes(const EcransScriptes&) = delete;
  EcransScriptes& operator=(const EcransScriptes&) = delete;

  std::function<bool()> EditionEnCours;
  std::function<bool()> AnnulerEditionEnCours;
  std::function<bool()> TerminerEditionEnCours;
  std::function<int32_t(const QPoint&, const QString&, const std::vector<ColonneChoix>&, const std::vector<QStringList>&)>
      ChoisirDansListe;
  std::function<void()> FermerFicheSelection;
  std::function<void()> CreerFichesAccueil;
  std::function<void()> LibererFichesAccueil;
  std::function<void()> AfficherFicheLogo;
  std::function<void()> MasquerFicheLogo;
  std::function<void()> PlacerFicheLogo;
  std::function<bool()> ListeDevoirsAffichee;
  std::function<int()> NombreDevoirsSelectionnes;
  std::function<void()> AfficherExtractionProfesseurs;
  std::function<void()> AfficherExtractionDevoirs;
  std::function<int32_t(uint8_t)> AfficherParametres;
  std::function<void()> AfficherConstructionBaseGEP;
  std::function<void()> AfficherImportAbsencesGEP;
  std::function<void()> AfficherImportElevesGEP;
  std::function<QString(bool)> ArchiverRestaurerBase;
  std::function<void(uint8_t)> AfficherImportASCII;
  // A callback set here replaces the next implementation's answer instead of completing it, so it
  // must fill every field of the state that the test relies on.
  std::function<void(EtatEcrans&)> LireEtatEcrans;

 private:
  class TRelais : public TInterfaceEcrans {
   public:
    TRelais(EcransScriptes& Script, TInterfaceEcrans* Suivant) : S(Script), Suivant(Suivant) {}
// Nom names both the callback in S and the method overridden, so the two must be spelled alike.
// Parametres and Arguments come in their own parentheses, which lets their commas through the
// preprocessor. With AfficherParametres(3), a set callback gets 3 and its result is returned;
// otherwise Suivant gets 3, or the base method when Suivant is null.
#define ESKOLAN_RELAIS(Nom, Retour, Parametres, Arguments) \
  Retour Nom Parametres override {                        \
    if (S.Nom) return S.Nom Arguments;                    \
    return Suivant != nullptr ? Suivant->Nom Arguments : TInterfaceEcrans::Nom Arguments; \
  }
    ESKOLAN_RELAIS(EditionEnCours, bool, (), ())
    ESKOLAN_RELAIS(AnnulerEditionEnCours, bool, (), ())
    ESKOLAN_RELAIS(TerminerEditionEnCours, bool, (), ())
    ESKOLAN_RELAIS(ChoisirDansListe, int32_t,
                   (const QPoint& P, const QString& T, const std::vector<ColonneChoix>& C,
                    const std::vector<QStringList>& L),
                   (P, T, C, L))
    ESKOLAN_RELAIS(FermerFicheSelection, void, (), ())
    ESKOLAN_RELAIS(CreerFichesAccueil, void, (), ())
    ESKOLAN_RELAIS(LibererFichesAccueil, void, (), ())
    ESKOLAN_RELAIS(AfficherFicheLogo, void, (), ())
    ESKOLAN_RELAIS(MasquerFicheLogo, void, (), ())
    ESKOLAN_RELAIS(PlacerFicheLogo, void, (), ())
    ESKOLAN_RELAIS(ListeDevoirsAffichee, bool, (), ())
    ESKOLAN_RELAIS(NombreDevoirsSelectionnes, int, (), ())
    ESKOLAN_RELAIS(AfficherExtractionProfesseurs, void, (), ())
    ESKOLAN_RELAIS(AfficherExtractionDevoirs, void, (), ())
    ESKOLAN_RELAIS(AfficherParametres, int32_t, (uint8_t O), (O))
    ESKOLAN_RELAIS(AfficherConstructionBaseGEP, void, (), ())
    ESKOLAN_RELAIS(AfficherImportAbsencesGEP, void, (), ())
    ESKOLAN_RELAIS(AfficherImportElevesGEP, void, (), ())
    ESKOLAN_RELAIS(ArchiverRestaurerBase, QString, (bool A), (A))
    ESKOLAN_RELAIS(AfficherImportASCII, void, (uint8_t G), (G))
    ESKOLAN_RELAIS(LireEtatEcrans, void, (EtatEcrans & E), (E))
#undef ESKOLAN_RELAIS

   private:
    EcransScriptes& S;
    // Borrowed, never deleted here; when not null it must outlive the calls made through the
    // relay.
    TInterfaceEcrans* Suivant;
  };
  TRelais Relais;
};

// A scripted screen area or resource list: each operation the test sets runs, the others do
// nothing. Registered while it lives.
class ZoneScriptee : public TZoneEcran {
 public:
  // The genre and number go straight to the base class; the callbacks start empty and can be set
  // afterwards.
  ZoneScriptee(GenreZone Genre, uint8_t Numero) : TZoneEcran(Genre, Numero) {}
  std::function<void(QWidget* Hote, int32_t Argument)> SurAfficher;
  std::function<void()> SurMasquer;
  std::function<void(uint8_t Argument)> SurRafraichir;
  std::function<void()> SurRetailler;
  void Afficher(QWidget* Hote, int32_t Argument) override {
    if (SurAfficher) SurAfficher(Hote, Argument);
  }
  void Masquer() override {
    if (SurMasquer) SurMasquer();
  }
  void Rafraichir(uint8_t Argument) override {
    if (SurRafraichir) SurRafraichir(Argument);
  }
  void Retailler() override {
    if (SurRetailler) SurRetailler();
  }
};

// A scripted shell interface for the tests: each answer the test sets is used, the others
// come from the next implementation (the real one of the shell, when given) or the defaults.
// Installed while it lives.
#pragma once

#include "KalFichier.h"
#include "KalShell.h"

#include <functional>

// Lets a test replace single shell calls by filling the public function fields, while a private
// relay object is what the program sees as its shell interface. The relay looks at the matching
// field on each call, so an answer can be set, changed or emptied after the script is installed.
// Constructing a script installs it, and destroying it leaves no interface set.
class ShellScripte {
 public:
  ShellScripte() : ShellScripte(nullptr) {}
  // Suivant is kept as a plain pointer and not deleted here, so it must outlive the calls made
  // through this script.
  explicit ShellScripte(TInterfaceShell* Suivant) : Relais(*this, Suivant) { FixerInterfaceShell(&Relais); }
  // Sets null, not the interface that was there before, even if another script has been installed
  // since. With A then B alive, the end of B leaves A uninstalled until A.Installer() is called.
  ~ShellScripte() { FixerInterfaceShell(nullptr); }
  // Installs it again (a script kept for a whole suite, after another one ended).
  void Installer() { FixerInterfaceShell(&Relais); }
  // The relay refers to its own script and is registered by address: a copied relay would still
  // read the fields of the original.
  ShellScripte(const ShellScripte&) = delete;
  ShellScripte& operator=(const ShellScripte&) = delete;

  // Each field bears the name of the interface method it answers for, since the macro below uses
  // one name for both. A field left empty passes the call on.
  std::function<void()> MettreAJourTitre;
  std::function<void()> MettreAJourBasesRecentes;
  std::function<bool()> SaisirMotDePasseProfesseur;
  std::function<bool()> SaisirMotDePasseInitial;
  std::function<void(TypeMotDePasseCode&)> LireMotDePasseEtablissement;
  std::function<bool(const TypeMotDePasseCode&)> BlocDuMotDePasseEtablissement;
  std::function<bool(const QString&, const QString&, QString&)> ChoisirFichierEnregistrement;
  std::function<bool(const QString&, const QString&, const QString&, int, bool, QStringList&)> ChoisirFichiersOuverture;
  std::function<bool()> ShiftEnfonce;
  std::function<bool()> ApplicationActive;
  std::function<void()> AppliquerSauvegardeAuto;
  std::function<void()> AppliquerColonnesListeEleves;
  std::function<std::vector<uint32_t>()> ProfesseursSelectionnes;
  std::function<void()> RafraichirListeProfesseurs;
  std::function<void(QString&)> ChoisirRepertoireCopies;
  std::function<void(int32_t)> PreparerProgression;
  std::function<void(const QString&)> AfficherProfesseurEnCours;
  std::function<void()> MasquerProgression;
  std::function<void()> InitialiserBilanFusion;
  std::function<void(const QString&, bool&)> AfficherBilanFusion;
  std::function<void(TypeListesCopie&)> CollecterDonneesProfesseur;
  std::function<TypeDate()> PremierLundiGrille;
  std::function<void(EtapeSauvegarde)> PointDArretSauvegarde;

 private:
  class TRelais : public TInterfaceShell {
   public:
    TRelais(ShellScripte& Script, TInterfaceShell* Suivant) : S(Script), Suivant(Suivant) {}
// Parameters and arguments come in parentheses so that their commas stay within one macro
// argument. The qualified TInterfaceShell:: call runs the base's own body; without the qualifier
// the override would call itself. For ShiftEnfonce, a set field gives the answer, else Suivant's,
// else the base's.
#define ESKOLAN_RELAIS(Nom, Retour, Parametres, Arguments) \
  Retour Nom Parametres override {                        \
    if (S.Nom) return S.Nom Arguments;                    \
    return Suivant != nullptr ? Suivant->Nom Arguments : TInterfaceShell::Nom Arguments; \
  }
    ESKOLAN_RELAIS(MettreAJourTitre, void, (), ())
    ESKOLAN_RELAIS(MettreAJourBasesRecentes, void, (), ())
    ESKOLAN_RELAIS(SaisirMotDePasseProfesseur, bool, (), ())
    ESKOLAN_RELAIS(SaisirMotDePasseInitial, bool, (), ())
    ESKOLAN_RELAIS(LireMotDePasseEtablissement, void, (TypeMotDePasseCode & B), (B))
    ESKOLAN_RELAIS(BlocDuMotDePasseEtablissement, bool, (const TypeMotDePasseCode& B), (B))
    ESKOLAN_RELAIS(ChoisirFichierEnregistrement, bool, (const QString& D, const QString& N, QString& C), (D, N, C))
    ESKOLAN_RELAIS(ChoisirFichiersOuverture, bool,
                   (const QString& D, const QString& N, const QString& F, int I, bool M, QStringList& C),
                   (D, N, F, I, M, C))
    ESKOLAN_RELAIS(ShiftEnfonce, bool, (), ())
    ESKOLAN_RELAIS(ApplicationActive, bool, (), ())
    ESKOLAN_RELAIS(AppliquerSauvegardeAuto, void, (), ())
    ESKOLAN_RELAIS(AppliquerColonnesListeEleves, void, (), ())
    ESKOLAN_RELAIS(ProfesseursSelectionnes, std::vector<uint32_t>, (), ())
    ESKOLAN_RELAIS(RafraichirListeProfesseurs, void, (), ())
    ESKOLAN_RELAIS(ChoisirRepertoireCopies, void, (QString & D), (D))
    ESKOLAN_RELAIS(PreparerProgression, void, (int32_t N), (N))
    ESKOLAN_RELAIS(AfficherProfesseurEnCours, void, (const QString& N), (N))
    ESKOLAN_RELAIS(MasquerProgression, void, (), ())
    ESKOLAN_RELAIS(InitialiserBilanFusion, void, (), ())
    ESKOLAN_RELAIS(AfficherBilanFusion, void, (const QString& N, bool& O), (N, O))
    ESKOLAN_RELAIS(CollecterDonneesProfesseur, void, (TypeListesCopie & L), (L))
    ESKOLAN_RELAIS(PremierLundiGrille, TypeDate, (), ())
    ESKOLAN_RELAIS(PointDArretSauvegarde, void, (EtapeSauvegarde E), (E))
#undef ESKOLAN_RELAIS

   private:
    ShellScripte& S;
    TInterfaceShell* Suivant;
  };
  // Held by value, so the registered address stays good for the script's whole life; the
  // destructor's body unregisters it before the member is destroyed.
  TRelais Relais;
};

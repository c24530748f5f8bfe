// What a print run is asked to print, filled where the print command starts, and the two small
// interfaces an engine talks to while it runs: the preview of its pages and the wait window.
// The engines read the request, never the screens.
#pragma once

#include "ChaineCourte.h"
#include "KalDonneesProfesseur.h"
#include "Longset.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

struct TypeListeServices;
class TPageApercu;

// The print scope of the settings dialogs: the selection, the extracted records, everything.
enum : uint8_t { ChoixSelection = 0, ChoixExtraction = 1, ChoixTout = 2 };

// The services lists' sort of a program just started: by subject, then by teacher for the whole
// list, by subject for the others.
std::array<std::array<QString, 2>, 6> TriServicesInitial();

struct TDemandeImpression {
  // The area and the resource list (1 subjects, 2 teachers, 3 classes, 4 groups, 5 students; 0
  // none) shown when the command started.
  uint8_t Onglet = 0;
  uint8_t Liste = 0;
  // Record numbers selected in each resource list, by kind (slot 0 unused).
  TypeTableauIndices Selections[6];
  // The lists on screen of the subjects, classes, groups and students, by kind: the record of
  // each row in the list's order (empty without rows), whether the list has its rows table, and
  // the rows (from 1) selected, in ascending order.
  std::vector<uint32_t> LignesListes[6];
  bool ListesAffichees[6] = {};
  TypeTableauIndices LignesChoisies[6];
  // The student pick list: its rows selected, the students of those rows in the rows' order,
  // and the student of every row; the students selected, in the order they were picked.
  uint32_t LignesElevesChoisies = 0;
  TypeTableauIndices ElevesChoisis;
  std::vector<uint32_t> ElevesDeLaListe;
  TypeTableauIndices ElevesChoisisDansLOrdre;
  // The classes selected, in the order they were picked.
  std::vector<uint32_t> ClassesDansLOrdre;
  // The service of the service pick list, 0 none.
  uint32_t ServiceChoisi = 0;
  // The screens' views that decide what is printed: classes and groups data tabs (1 list, 2
  // student sheets), the grade statement shown in the NOTES area, the simulations shown.
  uint8_t VueClasses = 1;
  uint8_t VueGroupes = 1;
  bool ReleveNotes = false;
  bool Simulations = false;
  // The sorts of the screens' lists: the grade grid's column, the teachers' results' column, the
  // simulation shown's column, the students list's column and key, and the services lists' two
  // columns by kind.
  int32_t ColonneTriGrille = 0;
  int32_t ColonneTriResultatsProfesseur = 0;
  int32_t ColonneTriSimulation = 0;
  ChaineCourte<30> ColonneTriEleves{};
  int32_t NumeroTriEleves = 0;
  std::array<std::array<QString, 2>, 6> ColonnesTriServices = TriServicesInitial();
  // The class results shown (none: these defaults): the sub-services option, the sort column
  // and the column choices of each row, by what the row stands for (CleLigneResultats: a
  // student's, class's or group's record), so that two rows that read alike keep their own.
  uint8_t AvecSousServicesResultats = 1;
  int32_t ColonneTriResultatsClasses = 0;
  std::map<std::pair<uint8_t, uint32_t>, std::vector<uint32_t>> ChoixColonnesResultats;
  // The class graphs' options shown: the distribution and the level average.
  uint8_t AvecRepartition = 1;
  uint8_t AvecMoyenneNiveau = 1;
  // The services list shown, whose chosen row the comment sheets print (none: not shown).
  TypeListeServices* ListeServicesAffichee = nullptr;
  // A teacher logged in: statements, report cards and simulations reach only the classes he is
  // main teacher of, as his screens of those show no other (0: no such limit).
  uint32_t ProfesseurPrincipal = 0;
  // A teacher logged in while the base hides the other teachers' information: his screens show
  // only the classes and groups left visible to him and the students his copy holds, and so do
  // his prints.
  bool MasquerAutresClasses = false;
  // Set from the settings dialog before the engine runs.
  uint8_t Choix = ChoixSelection;
  int32_t Copies = 1;
  uint8_t AvecServicesSansNote = 1;

  const TypeTableauIndices& Selection(uint8_t Genre) const;
  TypeTableauIndices& Selection(uint8_t Genre);
};

// Whether the request may print a class's statements, report cards and simulations (its
// ProfesseurPrincipal); the class table keeps its position.
bool ClasseImprimable(const TDemandeImpression& Demande, uint32_t Classe);
// Whether the request may print a class, as any print reaches them: with MasquerAutresClasses,
// only a class whose visible flag is set. The class table keeps its position.
bool ClasseVisible(const TDemandeImpression& Demande, uint32_t Classe);
// The students any print of the request reaches: with MasquerAutresClasses, those the teacher's
// screens show him (his copy's), every student otherwise. Read once, when made.
TElevesVus ElevesVisibles(const TDemandeImpression& Demande);
// The same for a group: with MasquerAutresClasses, only a group whose visible flag is set. The
// group table keeps its position.
bool GroupeVisible(const TDemandeImpression& Demande, uint32_t Groupe);

// The preview of the pages an engine draws. The preview dialog implements it; without one
// installed no page is shown.
class TInterfaceApercu {
 public:
  virtual ~TInterfaceApercu() = default;
  // A blank page to draw on; it is the drawing destination's (none: nowhere).
  virtual void NouvellePage() {}
  virtual TPageApercu* ImagePage() { return nullptr; }
  // Shows the page drawn and waits for the user, then lets it go; Derniere: no page follows.
  virtual void MontrerPage(bool Derniere) {}
  // The engine has drawn its last page: the page shown next offers no following one.
  virtual void DernierePageAtteinte() {}
  // Shows the page being drawn, as it is, and waits for the user.
  virtual void MontrerPageEnCours() {}
  virtual void FermerPage() {}
  virtual void LibererPage() {}
  virtual bool PageOuverte() const { return false; }
};

// The print wait window: shown while an engine runs, it tells whether the user interrupted.
class TInterfaceAttenteImpression {
 public:
  virtual ~TInterfaceAttenteImpression() = default;
  // Runs Moteur, the window showing Message; Moteur's exception goes on to the caller.
  virtual void Executer(const QString& Message, const std::function<void()>& Moteur) { Moteur(); }
  virtual bool Interrompu() const { return false; }
};

// The installed implementations; nullptr puts back the defaults (no preview, no window).
void FixerInterfaceApercu(TInterfaceApercu* Interface);
TInterfaceApercu& InterfaceApercu();
void FixerInterfaceAttenteImpression(TInterfaceAttenteImpression* Interface);
TInterfaceAttenteImpression& InterfaceAttenteImpression();

// Runs an engine under the wait window, for the request's copies (ImprimerCopies).
void PatienterImpression(const QString& Texte, const std::function<void()>& Moteur, int32_t Copies = 1);

// The evolution curves over the assignments of one service: the class or group curve (the
// assignments' averages) and one curve per selected student (his grades), from a double-click on
// the class graphs.
#pragma once

#include "KalAffResultatClasseGraphique.h"
#include "VCLListeColonnes.h"
#include "VclGrapheCourbe.h"

#include <QDialog>
#include <QPushButton>

#include <cstdint>
#include <vector>

struct TypeCourbe {
  int32_t Numero = 0;  // 0: the class or group
  QString Nom;         // a student's name and first name, whole
  TCouleur Couleur = 0;
  std::vector<ValeurNote> Valeurs;
  std::vector<int32_t> DebutsPeriodes;  // curve 0: the columns where a period begins
};

// In curve number order.
extern std::vector<TypeCourbe> TableCourbes;
extern std::vector<uint32_t> DevoirsCourbes;

// What the title is made of.
struct ContexteTitreCourbes {
  int Eleves = 0;
  QString Eleve;  // name of the first selected student
  int Ressources = 0;
  bool Groupe = false;
  QString Ressource;
  QString Matiere;
};
QString TitreCourbes(const ContexteTitreCourbes& c);

// The curves of a service entry of the class graphs (current period), or of one student in a
// service period by period. Each works on its own grade grid and gives the period choice back.
void CalculerCourbesService(const ObjetGrapheClasse& Objet);
void CalculerCourbesEleve(uint32_t Eleve, uint32_t Service, TCouleur Couleur);
void ViderCourbes();

class TFicheGrapheCourbe : public QDialog {
 public:
  explicit TFicheGrapheCourbe(QWidget* Parent = nullptr);
  ~TFicheGrapheCourbe() override;

  TVekGrapheCourbe* GrapheCourbe;
  TVekStringList* ListeLegende;
  QPushButton* BtnFermer;

  // The graph and the legend for the curves computed.
  void Preparer(const QString& Titre);
};

extern TFicheGrapheCourbe* FicheGrapheCourbe;

void AfficherCourbesService(const ObjetGrapheClasse& Objet);
void AfficherCourbesEleve(uint32_t Eleve, uint32_t Service, TCouleur Couleur);

// The bar graph: per column, the grades of a group of students as shapes on the drawing surface:
// one bar per student, in groups led by a multi-value bar (how many students have each grade
// level) with the group's class average marker, and an optional dark zone under a threshold.
// Each grid row is one grade point; everything is asked through the events.
#pragma once

#include "VclControlGrille.h"

#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

struct TypeDecompteObjets {
  int32_t NombreObjetsNote = 0;
  int32_t NombreObjetsMultiNote = 0;
};

// The widths of a multi-value bar and of a student bar for N student bars and M multi-value bars
// in the whole graph: they grow while the columns still fit the control.
struct LargeursBarres {
  bool operator==(const LargeursBarres&) const = default;
  int Multi = 52;
  int Note = 26;
};
LargeursBarres CalculerLargeurs(int N, int M, bool AvecZoneFoncee, int NombreColonnes, bool AvecMultiNote,
                                int MargeGauche, int Largeur);
// The width reserved at the left of every column for the dark zone's level name and threshold:
// the widest threshold ("20,00", in the band's bold font) whole, beside the line's margins.
int LargeurZoneFoncee();
// Where the band writes its threshold, in its own coordinates: within the reserved width, left
// of the column's first bar.
QRect ZoneTexteFond(int Hauteur);
// The width of a column holding these bars.
int LargeurColonneBarre(const LargeursBarres& l, bool AvecZoneFoncee, bool AvecMultiNote, int Notes, int Multis);
// The height of a grade above the base line with rows H pixels high (one row per point).
int HauteurValeur(uint16_t Valeur, int H);

// Font heights shared by all bar graphs, recomputed by every placement.
extern int32_t HauteurPoliceMulti, HauteurPoliceValeur, HauteurPoliceNom, HauteurPoliceMoyenne;

class TVekGrapheBarre;

class TObjetNote : public QWidget {
 public:
  TObjetNote(TVekGrapheBarre* Graphe, int Colonne, int Numero);
  int32_t Numero, Colonne;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  TVekGrapheBarre* FGraphe;
};

class TObjetMultiNote;

class TLabelMultiNote : public QWidget {
 public:
  TLabelMultiNote(TVekGrapheBarre* Graphe, TObjetMultiNote* Objet);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  TVekGrapheBarre* FGraphe;
  TObjetMultiNote* FObjet;
};

class TObjetMultiNote : public QWidget {
 public:
  TObjetMultiNote(TVekGrapheBarre* Graphe, int Colonne, int Numero);
  ~TObjetMultiNote() override;
  int32_t Numero, Colonne;
  TLabelMultiNote* Libelle;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  TVekGrapheBarre* FGraphe;
};

class TObjetMoyenneObjet : public QWidget {
 public:
  TObjetMoyenneObjet(TVekGrapheBarre* Graphe, int Colonne, int Numero);
  int32_t Colonne, Numero;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  TVekGrapheBarre* FGraphe;
};

class TObjetMoyenneFond : public QWidget {
 public:
  TObjetMoyenneFond(TVekGrapheBarre* Graphe, int Colonne);
  int32_t Colonne;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  TVekGrapheBarre* FGraphe;
};

// The shapes of one column; freeing it frees them.
struct TObjetListeObjetFils {
  std::vector<TObjetNote*> ListeObjetsNote;
  std::vector<TObjetMoyenneObjet*> ListeObjetsMoyenne;
  std::vector<TObjetMultiNote*> ListeObjetsMultiNote;
  TObjetMoyenneFond* ObjetFond = nullptr;
  ~TObjetListeObjetFils();
};

class TVekGrapheBarre : public TVekControlGrille {
  Q_OBJECT

 public:
  explicit TVekGrapheBarre(QWidget* Parent = nullptr);
  ~TVekGrapheBarre() override;

  TCouleur CouleurZoneFoncee = 0x6B6B6B, CouleurValeurFond = clBlack, CouleurLibelleFond = clWhite;
  TCouleur CouleurObjetMoyenne = clRed, CouleurInfoMultiNote = clAqua, CouleurFondMultiNote = clWhite;
  uint8_t AvecMoyennes = 1, AvecZoneFoncee = 1, AvecMultiNote = 1;

  using TValeurObjet = std::function<uint16_t(QObject* Sender, int ACol, int NoItem)>;
  std::function<TypeDecompteObjets(QObject* Sender, int Colonne)> SurInitialiserObjetFils;
  std::function<int(QObject* Sender, int ACol, int NoItem)> SurNObjetNoteLie;
  TValeurObjet SurValeurHaute, SurValeurBasse;
  std::function<uint16_t(QObject* Sender, int ACol, int NoItem, int Indice)> SurNombreValeurs;
  std::function<int(QObject* Sender, int ACol, int Indice)> SurMaxValeursIdentiques;
  std::function<QString(QObject* Sender, int Colonne, int NumeroObjet)> SurLibelleObjetMultinote;
  std::function<TCouleur(QObject* Sender, int Colonne, int NumeroObjet)> SurCouleurLibelleObjetMultinote;
  TValeurObjet SurValeurEleveColonne;
  std::function<QString(QObject* Sender, int Colonne, int NumeroEleve)> SurNomEleve;
  std::function<TCouleur(QObject* Sender, int ACol, int NoItem)> SurCouleurObjet;
  TValeurObjet SurMoyenneClasse;
  std::function<uint16_t(QObject* Sender, int Colonne)> SurDebutZoneFoncee;
  std::function<QString(QObject* Sender, int Colonne)> SurLibelleZoneFoncee;
  std::function<int(QObject* Sender, int Colonne)> SurNumeroLabelInfDeColonne;

  Qt::CursorShape CurseurObjetFils() const { return FCurseurObjetFils; }
  void SetCurseurObjetFils(Qt::CursorShape v) { FCurseurObjetFils = v; }

  // Rebuilds the shapes from the events, then relayouts.
  void InitialiserObjetsFils();
  const std::vector<std::unique_ptr<TObjetListeObjetFils>>& ObjetsFils() const { return FObjetsFils; }
  LargeursBarres Largeurs() const;

 private:
  friend class TObjetNote;
  friend class TObjetMultiNote;
  friend class TLabelMultiNote;
  friend class TObjetMoyenneObjet;
  friend class TObjetMoyenneFond;
  void Placer();
  void DessinerZonesFoncees(QPainter& p);
  int NotesLiees(int c, int j) const;
  std::vector<std::unique_ptr<TObjetListeObjetFils>> FObjetsFils;
  Qt::CursorShape FCurseurObjetFils = Qt::ArrowCursor;
};

// The teacher copies' small window in its three modes: the folder in which copies are
// generated, the progress of a generation, and the report after one copy has been merged.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class TDirectoryListBox;
class TDriveComboBox;

class TFicheTransfertClient : public QDialog {
 public:
  explicit TFicheTransfertClient(QWidget* Parent = nullptr);

  // Folder mode, starting in Dossier.
  void PreparerRepertoire(const QString& Dossier);
  // Progress mode for Nombre copies.
  void PreparerProgression(int32_t Nombre);
  void AfficherProfesseurEnCours(const QString& Texte);
  // Report mode for the merged base's name.
  void PreparerBilan(const QString& NomBase);

  QWidget* PanelInfos;
  QWidget* Panel1;
  QLabel* LabelFichier;
  QLabel* Label2;
  QWidget* Panel2;  // the count block, never shown
  QWidget* Panel3;
  QWidget* PanelGeneration;
  QLabel* LabelProfesseur;
  QProgressBar* ProgressBar;
  QWidget* PanelRepertoire;
  QLabel* LabelMessage1;
  QLabel* LabelRepertoire2;
  QLabel* LabelRepertoire3;
  TDirectoryListBox* DirectoryListBoxRepertoires;
  TDriveComboBox* DriveComboBoxLecteurs;
  QListWidget* FileListBox1;
  QWidget* PanelBoutons;
  QPushButton* BtnOui;
  QPushButton* BtnAnnuler;

 private:
  void Afficher(QWidget* Panel, int32_t Hauteur);
  void BtnAnnulerClick();
  void DriveComboBoxLecteursChange(const QString& Racine);
  void RemplirFichiers();
};

// The instance shown now, if any (the progress mode lives between two calls).
extern TFicheTransfertClient* FicheTransfertClient;

// What the copy generation and the merge ask of the window.
void ChoisirRepertoireCopiesFiche(QString& Dossier);
void PreparerProgressionFiche(int32_t Nombre);
void AfficherProfesseurEnCoursFiche(const QString& Texte);
void MasquerProgressionFiche();
void AfficherBilanFusionFiche(const QString& NomBase, bool& Oui);

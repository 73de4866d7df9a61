object FrmInvWiz: TFrmInvWiz
  Left = 280
  Top = 190
  BorderStyle = bsDialog
  Caption = 'Add New WebService'
  ClientHeight = 257
  ClientWidth = 369
  HelpContext = 12202
  Position = poScreenCenter
  ShowHint = True
  OnCreate = FormCreate
  object gbIdentifiers: TGroupBox
    Left = 8
    Top = 8
    Width = 353
    Height = 89
    Caption = ' &Identifiers '
    object lblTypeIdent: TLabel
      Left = 12
      Top = 24
      Caption = 'Service &name'
      FocusControl = edtTypeIdent
    end
    object edtTypeIdent: TEdit
      Left = 132
      Top = 20
      Width = 205
      OnChange = edtTypeIdentChange
    end
    object lblUnitIdent: TLabel
      Left = 12
      Top = 56
      Caption = '&Unit identifier'
      FocusControl = edtUnitIdent
    end
    object edtUnitIdent: TEdit
      Left = 132
      Top = 52
      Width = 205
      OnChange = edtUnitIdentChange
    end
  end
  object gbCodeGen: TGroupBox
    Left = 8
    Top = 104
    Width = 353
    Height = 105
    Caption = ' &Code generation '
    object cbGenComments: TCheckBox
      Left = 12
      Top = 20
      Width = 200
      Caption = 'Generate c&omments'
      Hint = 'Embed comments in the generated code'
      Checked = True
    end
    object cbGenSamples: TCheckBox
      Left = 12
      Top = 44
      Width = 200
      Caption = 'Generate &sample methods'
    end
    object lblInvokeType: TLabel
      Left = 12
      Top = 72
      Caption = 'Service &activation model:'
      FocusControl = cmbInvokeType
    end
    object cmbInvokeType: TComboBox
      Left = 180
      Top = 68
      Width = 157
      Hint = 'Type of object for implementation (required to generate implementation)'
      Style = csDropDownList
      Items.Strings = (
        'Global'
        'Per Request')
    end
  end
  object btnOK: TButton
    Left = 124
    Top = 220
    Width = 75
    Height = 25
    Action = actGenerate
    Default = True
    ModalResult = 1
  end
  object btnCancel: TButton
    Left = 204
    Top = 220
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
  end
  object Help: TButton
    Left = 284
    Top = 220
    Width = 75
    Height = 25
    Caption = '&Help'
    OnClick = HelpClick
  end
  object ActionList1: TActionList
    object actGenerate: TAction
      Caption = '&Generate'
      Hint = 'Create the file(s) with current options'
      OnExecute = actGenerateExecute
      OnUpdate = actGenerateUpdate
    end
  end
end

object ImportOptDlg: TImportOptDlg
  Left = 245
  Top = 108
  BorderStyle = bsDialog
  Caption = 'Import Options'
  ClientHeight = 329
  ClientWidth = 384
  HelpContext = 12301
  Position = poScreenCenter
  OnCreate = FormCreate
  object PageControl1: TPageControl
    Left = 8
    Top = 8
    Width = 369
    Height = 281
    ActivePage = CodeGenSheet
    object ConnectionSheet: TTabSheet
      Caption = '&Connection'
      object AuthGroup: TGroupBox
        Left = 8
        Top = 8
        Width = 345
        Height = 121
        Caption = 'Authentication'
        object UserNameLabel: TLabel
          Left = 16
          Top = 24
          Caption = '&User Name:'
          FocusControl = UserName
        end
        object UserName: TEdit
          Left = 104
          Top = 20
          Width = 225
        end
        object PasswordLabel: TLabel
          Left = 16
          Top = 56
          Caption = '&Password:'
          FocusControl = Password
        end
        object Password: TEdit
          Left = 104
          Top = 52
          Width = 225
          PasswordChar = '*'
        end
        object ProxyLabel: TLabel
          Left = 16
          Top = 88
          Caption = 'Pro&xy:'
          FocusControl = ProxyName
        end
        object ProxyName: TEdit
          Left = 104
          Top = 84
          Width = 225
        end
      end
    end
    object CodeGenSheet: TTabSheet
      Caption = 'C&ode Generation'
      object OptionsGroup: TGroupBox
        Left = 8
        Top = 8
        Width = 345
        Height = 233
        Caption = ' Options '
        object OneOutIsReturnCb: TCheckBox
          Left = 16
          Top = 20
          Caption = 'One OutParam Is &Return'
        end
        object ServerImplCb: TCheckBox
          Left = 16
          Top = 40
          Caption = 'Generate  &Server Implementation'
          Hint = 'Generate Server Implmentation instead of Client Implementation'
          ShowHint = True
        end
        object AmbiguousTypesAsArrayCb: TCheckBox
          Left = 16
          Top = 60
          Caption = '&Ambiguous Types As Array'
          Hint = 'Ambiguous Complex Types are considered arrays'
          ShowHint = True
        end
        object UnwindLiteralParamsCb: TCheckBox
          Left = 16
          Top = 80
          Caption = '&Unwind Literal Params'
        end
        object LiteralTypesCb: TCheckBox
          Left = 16
          Top = 100
          Caption = 'Emit &Literal Types'
        end
        object MapStringToWideStringCb: TCheckBox
          Left = 16
          Top = 120
          Caption = '&Map String to WideString'
        end
        object IgnoreSchemaErrorsCb: TCheckBox
          Left = 16
          Top = 140
          Caption = '&Ignore Schema Errors'
        end
        object GenDestructorsCb: TCheckBox
          Left = 16
          Top = 160
          Caption = 'Generate D&estructors'
          Hint = 'Generate destructors for remotable types'
          ShowHint = True
        end
        object WarningsCb: TCheckBox
          Left = 16
          Top = 180
          Caption = '&Warnings Comments'
        end
        object DeclareNamespaceCb: TCheckBox
          Left = 16
          Top = 200
          Caption = 'Declare &Namespace'
          Enabled = False
        end
      end
    end
    object OtherSheet: TTabSheet
      Caption = 'O&ther Options'
      object CheckListBox1: TCheckListBox
        Left = 8
        Top = 8
        Width = 345
        Height = 233
      end
    end
  end
  object MakeOptionsDefaultCb: TCheckBox
    Left = 8
    Top = 300
    Caption = '&Default'
  end
  object OKBtn: TButton
    Left = 136
    Top = 296
    Caption = 'OK'
    Default = True
    ModalResult = 1
    OnClick = OKBtnClick
  end
  object CancelBtn: TButton
    Left = 216
    Top = 296
    Caption = 'Cancel'
    Cancel = True
    ModalResult = 2
  end
  object Help: TButton
    Left = 296
    Top = 296
    Caption = '&Help'
    OnClick = HelpClick
  end
end
